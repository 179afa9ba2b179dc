// output_file.h: the one way the program writes a file, whatever writes it (the report, the
// viewer's save, the exports of the windows, the command line's output, the data tools): whole
// or not at all, and never in place of something that is not a regular file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/text/errors.h"

namespace engine {

/// Who names the file written, which decides what becomes of a target that is not a regular file.
/// A folder is refused by all three.
enum class output_rule {
    /// The program's own file, in a folder the program chose (the report "dados.txt"): a symbolic
    /// link there is replaced by the new file and never followed, so that a link left in the
    /// folder cannot make a run (maybe as root) write anywhere else; a device, pipe or socket
    /// there is refused.
    program_file,
    /// A file the user chose in a window, or one a command line names for a format that only a
    /// regular file can hold (a GeoTIFF): a symbolic link is followed and the regular file it
    /// names is replaced, the link kept; a device, pipe or socket, or a link to one, is refused
    /// and left as it was, never opened.
    chosen_in_window,
    /// A file named on a command line: as chosen_in_window, but a device, pipe or socket (or a
    /// link to one) is written into as it is, never replaced, as sort -o does: /dev/stdout,
    /// /dev/null, a named pipe.
    named_on_command_line,
};

/// How the temporary file of a regular file is made: without a name where the system offers it,
/// or named, which is what a file system without unnamed files gets (and what its tests ask for).
enum class temporary_kind { unnamed_where_possible, named };

/// Why a file could not be written: the message names the file, reason() says only what went
/// wrong, for a window that names the file in its own words.
class output_error : public data_error
{
public:
    output_error(const std::filesystem::path& target, const std::string& reason);

    /// "não é um arquivo comum (é um pipe)", "não foi possível gravar: sem espaço no dispositivo".
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

/// A file being written. A regular file, new or to be replaced, is written to a temporary file in
/// the same folder, which commit() flushes to the disk and puts in place of the target, so the
/// target holds either what it held or the whole new file. The temporary file has no name where
/// the system offers unnamed files (O_TMPFILE), so no interruption, SIGKILL included, leaves it
/// behind; elsewhere it is a hidden ".<name>.XXXXXX", removed when the file is given up and on
/// SIGHUP, SIGINT, SIGPIPE and SIGTERM. A replaced file keeps its permissions (setuid, setgid and
/// sticky bits aside) and, where the system allows, its owner and group; a new file has the mode
/// of any new file (0666 less the umask).
class output_file
{
public:
    /// Prepares to write target as rule says. A device, pipe or socket the rule lets the program
    /// write into is opened as it is (a pipe waits here for its reader, as any writer's does).
    /// @throws output_error when the target is refused or cannot be created or opened.
    output_file(const std::filesystem::path& target, output_rule rule,
                temporary_kind temporary = temporary_kind::unnamed_where_possible);

    /// A descriptor already open, written into as it is and left open (standard output); name
    /// stands for it in messages.
    output_file(int descriptor, std::string name);

    /// A file not committed is given up: the target keeps what it held and no file of its own is left.
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    /// Appends bytes. @throws output_error when they cannot all be written (a full disk, a pipe
    /// whose reader left); the file is then given up.
    void write(std::string_view bytes);

    /// Flushes the temporary file to the disk and puts it in place of the target; for a target
    /// written into, only checks that all went well. @throws output_error when any step fails;
    /// the target then keeps what it held.
    void commit();

    /// A name by which a library that writes only to a file it opens itself (GDAL) writes the file
    /// in place of write(): the unnamed temporary file's entry in /proc/self/fd, or the temporary
    /// file's hidden name. It opens the name without creating anything else, closes its own file
    /// before commit(). @throws output_error for a target written into (a device, a pipe), its
    /// reason "não é um arquivo comum (é um pipe)": such a library seeks and reads back what it
    /// wrote, which a pipe cannot give.
    std::filesystem::path path_for_another_writer();

    /// True when the bytes go straight into the target (a device, a pipe, a descriptor) rather than
    /// to a file that takes its place.
    bool writes_into() const { return m_how == how::into || m_how == how::descriptor; }

    /// The target as named in messages.
    const std::string& name() const { return m_name; }

private:
    enum class how { create, replace, into, descriptor };

    void open_temporary();
    void put_in_place();
    void give_up() noexcept;
    [[noreturn]] void fail(const std::string& what, int code);

    std::string m_name;
    std::filesystem::path m_final; ///< the name the file takes: the target, or the file a link names
    how m_how = how::create;
    int m_mode = -1; ///< the permissions to give the file, or -1 for those of a new file
    long m_owner = -1, m_group = -1;
    int m_fd = -1;
    std::filesystem::path m_named; ///< the temporary file's name, when it has one
    int m_cleanup_slot = -1;       ///< its slot among the names removed on a signal
    bool m_done = false;
    std::string m_not_regular;     ///< what the target written into is, in a message
    bool m_mode_at_commit = false; ///< the permissions wait for commit (path_for_another_writer)
    temporary_kind m_temporary = temporary_kind::unnamed_where_possible;
};

} // namespace engine
