#pragma once
// A transaction that rolls back by itself: the guard begins it (BeginTrans,
// so inside another it is a savepoint of that one), commits it when asked,
// and rolls it back when it goes out of scope still open, whatever way the
// scope is left.
//
//   dao::Transaction t(db);
//   ... writes; any exception leaves them undone ...
//   t.Commit();
//
// A commit that fails leaves the guard open: its rollback gives the level
// back. The rollback of the destructor never throws (the engine may have
// undone the transaction itself, or the database may be gone).
#include "platform/dao/dao.h"

namespace dao {

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // Undoes the writes now; its failure is the caller's. The guard is
    // closed either way, as the layer gives the level back either way.
    void Rollback();
    bool Open() const { return open_; }

private:
    Database& db_;
    bool open_ = false;
};

}  // namespace dao
