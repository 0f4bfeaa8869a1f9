#pragma once
// A folder of the user's own in a place shared with others (as /tmp is),
// for what a program keeps there: its instance locks, its runtime folder.
#include <filesystem>

namespace zv {

// The folder opened as a descriptor, made (0700) when missing. Only a real
// folder of the user's own will do: a folder or a link planted under the
// name beforehand by someone else could send what is kept there elsewhere.
// The user's own folder left open to others is closed again. -1 when it
// will not do; the caller closes the descriptor.
int OpenPrivateFolder(const std::filesystem::path& folder);

}  // namespace zv
