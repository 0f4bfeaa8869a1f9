#pragma once
// A power cut that keeps only what was flushed to the disk, for the database
// files and for the files written through zv::files::SystemCalls.
//
// While the object lives, SQLite's default VFS is one of the tests' own that
// passes everything to the system's VFS and follows what the disk holds for
// good: a file's contents as of its last flush, and the names a folder keeps.
// A database file, its journal and its log are kept under their names from
// their first flush (as the system's VFS flushes the folder of a new journal
// or log then), and lose their name only by a removal that flushed the
// folder. The object is also a zv::files::SystemCalls: a flush of a file
// through it keeps that file's contents, a flush of a folder keeps the names
// the folder holds then; in the folders it watches, whatever was not kept so
// is lost.
//
// Corta is the cut: from then on nothing more is kept (the program may run
// on, its writes go nowhere that lasts). Restablece, once the program's
// connections and files are closed or abandoned, puts the files back as the
// disk would hold them after the cut: each file named for good with its last
// flushed contents (empty when never flushed), every other file gone, the
// shared-memory files of the databases gone. CortaEn(n) cuts at the n-th
// flush, counting both sides, so that a test can cut at every moment of a run.
//
// Only connections opened while the object lives go through it.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/replace_file.h"

namespace zvtest {

class CorteDeLuz : public zv::files::SystemCalls {
public:
    // noMemoriaCompartida: the database files offer no shared memory, as a
    // file system that cannot hold a write-ahead log.
    explicit CorteDeLuz(bool sinMemoriaCompartida = false);
    ~CorteDeLuz() override;
    CorteDeLuz(const CorteDeLuz&) = delete;
    CorteDeLuz& operator=(const CorteDeLuz&) = delete;

    // The files of `carpeta` written through the system calls: what is in it
    // now counts as flushed.
    void Vigila(const std::filesystem::path& carpeta);

    void Corta();
    void CortaEn(int flush);  // the flush that is cut (1: the first); 0: none
    bool Cortado() const;
    int Flushes() const;      // flushes kept so far
    void Restablece();

    int Sync(int fd) override;

    // The state, shared with the VFS (one object at a time).
    struct Disco;
};

}  // namespace zvtest
