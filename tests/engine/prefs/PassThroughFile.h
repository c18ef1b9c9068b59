// The calls of a test's own SQLite file layer that it does not watch: each goes straight to the real file the
// test's file wraps. `File` is the test's file type, whose `real` holds the real file.
#pragma once
#include <sqlite3.h>

namespace prefs_testing {

template <class File>
struct PassThrough {
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
    static int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
    static int CheckLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
    static int Control(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }

    /// The io methods with the test's own Close, Read, Write, Truncate, Sync and, where given, device answer.
    static sqlite3_io_methods Methods(int (*close)(sqlite3_file*), int (*read)(sqlite3_file*, void*, int, sqlite3_int64),
                                      int (*write)(sqlite3_file*, const void*, int, sqlite3_int64),
                                      int (*truncate)(sqlite3_file*, sqlite3_int64), int (*sync)(sqlite3_file*, int),
                                      int (*device)(sqlite3_file*) = &Device) {
        return {2,        close,     read,    write,      truncate, sync,   FileSize, Lock,       Unlock,  CheckLock,
                Control,  SectorSize, device, ShmMap,     ShmLock,  ShmBarrier, ShmUnmap, nullptr, nullptr};
    }
};

}  // namespace prefs_testing
