#include "platform/dao/transaction.h"

#include "platform/dao/internal.h"

namespace dao {

Transaction::Transaction(Database& db) : db_(db) {
    db_.BeginTrans();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        Rollback();
    } catch (const std::exception&) {
        // Nothing more to undo: the level is given back all the same.
    }
}

void Transaction::Commit() {
    if (!open_) throw Error(err::NoTransaction, errtext::For(err::NoTransaction));
    db_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback() {
    if (!open_) return;
    open_ = false;
    db_.Rollback();
}

}  // namespace dao
