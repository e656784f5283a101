/* A file server on this machine, for the benchmark: a FUSE pass-through of a folder that waits
 * a set time before it answers any request, as a server at the end of a network does. The
 * kernel keeps no names, attributes or file data between requests, so every lookup, open,
 * read and close is a round trip. Only what an SMB client holding a lease keeps is kept: writes
 * are cached and sent on in large pieces, and the attributes of a file open for writing are
 * known without asking. Requests are served concurrently, as a real server serves many
 * requests at once; but a name the kernel has not seen before is looked up one at a time (names
 * it has seen are looked up again on every use, concurrently), so read the files once before
 * timing.
 *
 * With --written-behind the served files are also written behind the server, into FOLDER, as
 * by other machines: the kernel then caches no writes either, since a kernel that caches them
 * takes its own idea of a file's size over the server's, and would never see a file grow.
 *
 * Usage: simulated_file_server [--latency-ms N] [--written-behind] FOLDER MOUNTPOINT
 *        [FUSE options]
 * It returns once FOLDER is mounted at MOUNTPOINT; "fusermount3 -u MOUNTPOINT" ends it. */
#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 14)

#include "server_nodes.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

/* Requests in flight at most: more than a reader pool of tens of threads keeps busy. */
#define MAX_CONCURRENT_REQUESTS 128
/* How long the attributes of a file open for writing stay valid: the lease's life. */
#define LEASE_SECONDS 86400.0

struct settings {
    unsigned latency_ms;
    int written_behind;
    const char* folder;
};
static struct settings settings = {1, 0, NULL};

/* The round trip of one request. */
static void wait_latency(void) {
    struct timespec left = {(time_t)(settings.latency_ms / 1000),
                            (long)(settings.latency_ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
        continue;
}

static int handle_of(const struct fuse_file_info* file) {
    return (int)file->fh;
}

static int opened_for_writing(const struct fuse_file_info* file) {
    return (file->flags & O_ACCMODE) != O_RDONLY;
}

/* The path that reopens an O_PATH descriptor. */
static void path_of(int fd, char path[32]) {
    snprintf(path, 32, "/proc/self/fd/%d", fd);
}

static void reply_status(fuse_req_t request, int status) {
    fuse_reply_err(request, status == -1 ? errno : 0);
}

static double attribute_timeout(struct node* node) {
    return has_writers(node) ? LEASE_SECONDS : 0.0;
}

static int stat_node(struct node* node, struct stat* status) {
    return fstatat(node_fd(node), "", status, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW);
}

/* Looks name up in the folder parent into entry; 0 or an error number. */
static int look_up(struct node* parent, const char* name, struct fuse_entry_param* entry) {
    memset(entry, 0, sizeof *entry);
    int fd = openat(node_fd(parent), name, O_PATH | O_NOFOLLOW);
    if (fd == -1)
        return errno;
    if (fstatat(fd, "", &entry->attr, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == -1) {
        int error = errno;
        close(fd);
        return error;
    }
    struct node* node = look_up_node(fd, &entry->attr);
    if (!node)
        return ENOMEM;
    entry->ino = number_of(node);
    entry->attr_timeout = attribute_timeout(node);
    return 0;
}

static void reply_entry(fuse_req_t request, fuse_ino_t parent, const char* name) {
    struct fuse_entry_param entry;
    int error = look_up(node_of(parent), name, &entry);
    if (error)
        fuse_reply_err(request, error);
    else
        fuse_reply_entry(request, &entry);
}

static void reply_attributes(fuse_req_t request, fuse_ino_t number) {
    struct node* node = node_of(number);
    struct stat status;
    if (stat_node(node, &status) == -1)
        fuse_reply_err(request, errno);
    else
        fuse_reply_attr(request, &status, attribute_timeout(node));
}

static void init(void* data, struct fuse_conn_info* conn) {
    (void)data;
    if ((conn->capable & FUSE_CAP_WRITEBACK_CACHE) && !settings.written_behind)
        conn->want |= FUSE_CAP_WRITEBACK_CACHE;
    /* Reads through the page cache and releases are background requests, which the kernel
     * otherwise limits to 12 in flight. */
    conn->max_background = MAX_CONCURRENT_REQUESTS;
    conn->congestion_threshold = MAX_CONCURRENT_REQUESTS * 3 / 4;
}

static void do_lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
    wait_latency();
    reply_entry(request, parent, name);
}

static void do_forget(fuse_req_t request, fuse_ino_t number, uint64_t count) {
    forget_node(node_of(number), count);
    fuse_reply_none(request);
}

static void do_forget_multi(fuse_req_t request, size_t count, struct fuse_forget_data* forgets) {
    for (size_t k = 0; k < count; ++k)
        forget_node(node_of(forgets[k].ino), forgets[k].nlookup);
    fuse_reply_none(request);
}

static void do_getattr(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    (void)file;
    wait_latency();
    reply_attributes(request, number);
}

static struct timespec time_to_set(int to_set, int given, int now, struct timespec time) {
    if (to_set & now)
        return (struct timespec){0, UTIME_NOW};
    if (to_set & given)
        return time;
    return (struct timespec){0, UTIME_OMIT};
}

/* Sets what to_set names; -1 with errno when one fails. */
static int set_attributes(int fd, const struct stat* wanted, int to_set,
                          const struct fuse_file_info* file) {
    char path[32];
    path_of(fd, path);
    if ((to_set & FUSE_SET_ATTR_MODE) && chmod(path, wanted->st_mode) == -1)
        return -1;
    if (to_set & (FUSE_SET_ATTR_UID | FUSE_SET_ATTR_GID)) {
        uid_t owner = to_set & FUSE_SET_ATTR_UID ? wanted->st_uid : (uid_t)-1;
        gid_t group = to_set & FUSE_SET_ATTR_GID ? wanted->st_gid : (gid_t)-1;
        if (fchownat(fd, "", owner, group, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == -1)
            return -1;
    }
    if (to_set & FUSE_SET_ATTR_SIZE) {
        int status =
            file ? ftruncate(handle_of(file), wanted->st_size) : truncate(path, wanted->st_size);
        if (status == -1)
            return -1;
    }
    if (to_set & (FUSE_SET_ATTR_ATIME | FUSE_SET_ATTR_MTIME | FUSE_SET_ATTR_ATIME_NOW |
                  FUSE_SET_ATTR_MTIME_NOW)) {
        struct timespec times[2] = {
            time_to_set(to_set, FUSE_SET_ATTR_ATIME, FUSE_SET_ATTR_ATIME_NOW, wanted->st_atim),
            time_to_set(to_set, FUSE_SET_ATTR_MTIME, FUSE_SET_ATTR_MTIME_NOW, wanted->st_mtim)};
        int status = file ? futimens(handle_of(file), times) : utimensat(AT_FDCWD, path, times, 0);
        if (status == -1)
            return -1;
    }
    return 0;
}

static void do_setattr(fuse_req_t request, fuse_ino_t number, struct stat* wanted, int to_set,
                       struct fuse_file_info* file) {
    wait_latency();
    if (set_attributes(node_fd(node_of(number)), wanted, to_set, file) == -1)
        fuse_reply_err(request, errno);
    else
        reply_attributes(request, number);
}

static void do_access(fuse_req_t request, fuse_ino_t number, int mode) {
    wait_latency();
    char path[32];
    path_of(node_fd(node_of(number)), path);
    reply_status(request, faccessat(AT_FDCWD, path, mode, 0));
}

/* Open flags as the served folder needs them: with the write-back cache the kernel reads
 * pages of files opened for writing only, and does appending itself. */
static int served_flags(int flags) {
    if ((flags & O_ACCMODE) == O_WRONLY)
        flags = (flags & ~O_ACCMODE) | O_RDWR;
    return flags & ~(O_APPEND | O_NOFOLLOW);
}

static void do_open(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    wait_latency();
    struct node* node = node_of(number);
    char path[32];
    path_of(node_fd(node), path);
    int fd = open(path, served_flags(file->flags));
    if (fd == -1) {
        fuse_reply_err(request, errno);
        return;
    }
    if (opened_for_writing(file))
        add_writer(node, 1);
    file->fh = (uint64_t)fd;
    fuse_reply_open(request, file);
}

static void do_create(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t mode,
                      struct fuse_file_info* file) {
    wait_latency();
    int fd = openat(node_fd(node_of(parent)), name, served_flags(file->flags) | O_CREAT, mode);
    struct fuse_entry_param entry;
    int error = fd == -1 ? errno : look_up(node_of(parent), name, &entry);
    if (error) {
        if (fd != -1)
            close(fd);
        fuse_reply_err(request, error);
        return;
    }
    struct node* node = node_of(entry.ino);
    if (opened_for_writing(file))
        add_writer(node, 1);
    entry.attr_timeout = attribute_timeout(node);
    file->fh = (uint64_t)fd;
    fuse_reply_create(request, &entry, file);
}

static void do_read(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset,
                    struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    char* bytes = malloc(size);
    ssize_t count = bytes ? pread(handle_of(file), bytes, size, offset) : -1;
    if (count == -1)
        fuse_reply_err(request, bytes ? errno : ENOMEM);
    else
        fuse_reply_buf(request, bytes, (size_t)count);
    free(bytes);
}

static void do_write(fuse_req_t request, fuse_ino_t number, const char* bytes, size_t size,
                     off_t offset, struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    ssize_t count = pwrite(handle_of(file), bytes, size, offset);
    if (count == -1)
        fuse_reply_err(request, errno);
    else
        fuse_reply_write(request, (size_t)count);
}

/* Called on every close of a handle: a close of a duplicate reports what closing the file
 * itself would. */
static void do_flush(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    int duplicate = dup(handle_of(file));
    reply_status(request, duplicate == -1 ? -1 : close(duplicate));
}

static void do_release(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    wait_latency();
    close(handle_of(file));
    if (opened_for_writing(file))
        add_writer(node_of(number), -1);
    fuse_reply_err(request, 0);
}

static void do_fsync(fuse_req_t request, fuse_ino_t number, int data_only,
                     struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    int fd = handle_of(file);
    reply_status(request, data_only ? fdatasync(fd) : fsync(fd));
}

/* An open folder: where it was read to, and the entry that did not fit the last reply. */
struct folder {
    DIR* entries;
    off_t offset;
    const struct dirent* pending;
};

/* The folder that fd names, opened for reading; NULL with errno when that fails. */
static struct folder* open_folder(int fd) {
    struct folder* folder = calloc(1, sizeof *folder);
    if (!folder)
        return NULL;
    int entries_fd = openat(fd, ".", O_RDONLY | O_DIRECTORY);
    if (entries_fd != -1 && (folder->entries = fdopendir(entries_fd)))
        return folder;
    int error = errno;
    if (entries_fd != -1)
        close(entries_fd);
    free(folder);
    errno = error;
    return NULL;
}

static void do_opendir(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    wait_latency();
    struct folder* folder = open_folder(node_fd(node_of(number)));
    if (!folder) {
        fuse_reply_err(request, errno);
        return;
    }
    file->fh = (uint64_t)(uintptr_t)folder;
    fuse_reply_open(request, file);
}

/* Adds the entries from offset on to buffer, as many as fit its size; the bytes added. */
static size_t fill_entries(fuse_req_t request, struct folder* folder, char* buffer, size_t size,
                           off_t offset) {
    if (offset != folder->offset) {
        seekdir(folder->entries, offset);
        folder->offset = offset;
        folder->pending = NULL;
    }
    size_t used = 0;
    for (;;) {
        if (!folder->pending) {
            errno = 0;
            folder->pending = readdir(folder->entries);
            if (!folder->pending)
                return used;
        }
        struct stat status = {0};
        status.st_ino = folder->pending->d_ino;
        status.st_mode = (mode_t)folder->pending->d_type << 12;
        off_t next = telldir(folder->entries);
        size_t length = fuse_add_direntry(request, buffer + used, size - used,
                                          folder->pending->d_name, &status, next);
        if (length > size - used)
            return used;
        used += length;
        folder->pending = NULL;
        folder->offset = next;
    }
}

static void do_readdir(fuse_req_t request, fuse_ino_t number, size_t size, off_t offset,
                       struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    char* buffer = malloc(size);
    if (!buffer) {
        fuse_reply_err(request, ENOMEM);
        return;
    }
    /* NOLINTNEXTLINE(performance-no-int-to-ptr): the handle is the folder's address */
    struct folder* folder = (struct folder*)(uintptr_t)file->fh;
    size_t used = fill_entries(request, folder, buffer, size, offset);
    if (used == 0 && errno)
        fuse_reply_err(request, errno);
    else
        fuse_reply_buf(request, buffer, used);
    free(buffer);
}

static void do_releasedir(fuse_req_t request, fuse_ino_t number, struct fuse_file_info* file) {
    (void)number;
    wait_latency();
    /* NOLINTNEXTLINE(performance-no-int-to-ptr): the handle is the folder's address */
    struct folder* folder = (struct folder*)(uintptr_t)file->fh;
    closedir(folder->entries);
    free(folder);
    fuse_reply_err(request, 0);
}

static void do_mkdir(fuse_req_t request, fuse_ino_t parent, const char* name, mode_t mode) {
    wait_latency();
    if (mkdirat(node_fd(node_of(parent)), name, mode) == -1)
        fuse_reply_err(request, errno);
    else
        reply_entry(request, parent, name);
}

static void do_unlink(fuse_req_t request, fuse_ino_t parent, const char* name) {
    wait_latency();
    reply_status(request, unlinkat(node_fd(node_of(parent)), name, 0));
}

static void do_rmdir(fuse_req_t request, fuse_ino_t parent, const char* name) {
    wait_latency();
    reply_status(request, unlinkat(node_fd(node_of(parent)), name, AT_REMOVEDIR));
}

static void do_rename(fuse_req_t request, fuse_ino_t parent, const char* name,
                      fuse_ino_t new_parent, const char* new_name, unsigned int flags) {
    wait_latency();
    if (flags) {
        fuse_reply_err(request, EINVAL);
        return;
    }
    reply_status(request,
                 renameat(node_fd(node_of(parent)), name, node_fd(node_of(new_parent)), new_name));
}

static void do_statfs(fuse_req_t request, fuse_ino_t number) {
    wait_latency();
    struct statvfs status;
    if (fstatvfs(node_fd(node_of(number)), &status) == -1)
        fuse_reply_err(request, errno);
    else
        fuse_reply_statfs(request, &status);
}

static const struct fuse_lowlevel_ops operations = {
    .init = init,
    .lookup = do_lookup,
    .forget = do_forget,
    .forget_multi = do_forget_multi,
    .getattr = do_getattr,
    .setattr = do_setattr,
    .access = do_access,
    .open = do_open,
    .create = do_create,
    .read = do_read,
    .write = do_write,
    .flush = do_flush,
    .release = do_release,
    .fsync = do_fsync,
    .opendir = do_opendir,
    .readdir = do_readdir,
    .releasedir = do_releasedir,
    .mkdir = do_mkdir,
    .unlink = do_unlink,
    .rmdir = do_rmdir,
    .rename = do_rename,
    .statfs = do_statfs,
};

static const struct fuse_opt options[] = {
    {"--latency-ms=%u", offsetof(struct settings, latency_ms), 0},
    {"--latency-ms %u", offsetof(struct settings, latency_ms), 0},
    {"--written-behind", offsetof(struct settings, written_behind), 1},
    FUSE_OPT_END,
};

/* Takes the first argument that is not an option as the folder; the rest go on to FUSE. */
static int take_argument(void* data, const char* argument, int key, struct fuse_args* args) {
    (void)data, (void)args;
    if (key == FUSE_OPT_KEY_NONOPT && !settings.folder) {
        settings.folder = argument;
        return 0;
    }
    return 1;
}

static const char usage[] =
    "usage: %s [--latency-ms N] [--written-behind] FOLDER MOUNTPOINT [FUSE options]\n";

/* Mounts the served folder and serves it until it is unmounted. */
static int serve(struct fuse_args* args, const struct fuse_cmdline_opts* command) {
    struct fuse_session* session = fuse_session_new(args, &operations, sizeof operations, NULL);
    if (!session)
        return 1;
    int status = 1;
    if (fuse_set_signal_handlers(session) == 0) {
        if (fuse_session_mount(session, command->mountpoint) == 0) {
            struct fuse_loop_config* loop = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(loop, command->max_threads);
            if (command->max_idle_threads != UINT_MAX)
                fuse_loop_cfg_set_idle_threads(loop, command->max_idle_threads);
            fuse_loop_cfg_set_clone_fd(loop, (unsigned)command->clone_fd);
            if (fuse_daemonize(command->foreground) == 0)
                status = command->singlethread ? fuse_session_loop(session)
                                               : fuse_session_loop_mt(session, loop);
            fuse_loop_cfg_destroy(loop);
            fuse_session_unmount(session);
        }
        fuse_remove_signal_handlers(session);
    }
    fuse_session_destroy(session);
    return status == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    struct fuse_args args = FUSE_ARGS_INIT(argc, argv);
    char max_threads[32];
    snprintf(max_threads, sizeof max_threads, "-omax_threads=%d", MAX_CONCURRENT_REQUESTS);
    struct fuse_cmdline_opts command;
    if (fuse_opt_parse(&args, &settings, options, take_argument) == -1 ||
        fuse_opt_insert_arg(&args, 1, max_threads) == -1 || fuse_parse_cmdline(&args, &command))
        return 1;
    int status = 0;
    if (command.show_help) {
        printf(usage, argv[0]);
        printf("Serves FOLDER at MOUNTPOINT, waiting N milliseconds (default 1) before it answers "
               "any request.\n\n");
        fuse_cmdline_help();
        fuse_lowlevel_help();
    } else if (command.show_version) {
        fuse_lowlevel_version();
    } else if (!settings.folder || !command.mountpoint) {
        fprintf(stderr, usage, argv[0]);
        status = 2;
    } else {
        int fd = open(settings.folder, O_PATH | O_DIRECTORY);
        if (fd == -1) {
            fprintf(stderr, "%s: %s: cannot serve this folder: %s\n", argv[0], settings.folder,
                    strerror(errno));
            status = 1;
        } else {
            set_root_node(fd);
            status = serve(&args, &command);
        }
    }
    free(command.mountpoint);
    fuse_opt_free_args(&args);
    return status;
}
