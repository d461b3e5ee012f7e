// The size and free space of drive C: are what the browser grants the page's storage and what
// the page's files use of it (page.js), not the fixed figures of the in-memory file system.
mergeInto(LibraryManager.library, {
  __syscall_statfs64: function (path, size, buf) {
    var space = Module.kv.driveSpace();
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bsize, '1', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_frsize, '1', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_blocks, 'space.capacity', 'i64') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bfree, 'space.free', 'i64') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_bavail, 'space.free', 'i64') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_files, 'FS.nextInode', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_ffree, '1000000', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_fsid, '42', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_flags, '2', 'i32') }}};
    {{{ makeSetValue('buf', C_STRUCTS.statfs.f_namelen, '255', 'i32') }}};
    return 0;
  },
});
