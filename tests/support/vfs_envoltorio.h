#pragma once
// The frame of the tests' own SQLite VFSs (a full disk, a power cut): a VFS
// over the system's default one that passes every call through to it, so
// that each of them writes only the few methods it changes.
//
// The VFS reaches the system's VFS through its pAppData. Each file it opens
// is an Archivo (ours) followed by the system's file, and its methods pass
// to that file. No memory map: every read goes through xRead, where a
// wrapper can see it.
#include <sqlite3.h>

namespace zvtest::vfs {

struct Archivo {
    sqlite3_file base;
    const char* nombre;  // valid until xClose, as the engine promises
};

// The system's file behind ours, and the name ours was opened by (may be null).
sqlite3_file* Sistema(sqlite3_file* f);
const char* Nombre(sqlite3_file* f);

// The system's VFS behind a VFS made by Envuelve.
sqlite3_vfs* Sistema(sqlite3_vfs* v);

// Methods of our files that pass every call through to the system's file
// (version 3, with shared memory). A wrapper copies them and replaces some.
const sqlite3_io_methods& MetodosDePaso();

// Opens the system's file behind ours; when it opened, ours has `metodos`.
int Abre(sqlite3_vfs* v, const char* nombre, sqlite3_file* f, int flags, int* salida,
         const sqlite3_io_methods* metodos);

// A VFS named `nombre` over the system's default one, every method passing
// through but xOpen, which is `abre` (each wrapper gives its files methods
// of its own, most often through Abre). Throws when SQLite has no VFS.
using Abridor = int (*)(sqlite3_vfs*, const char* nombre, sqlite3_file*, int flags, int* salida);
sqlite3_vfs Envuelve(const char* nombre, Abridor abre);

}  // namespace zvtest::vfs
