#pragma once
// Replaces a file as a whole or not at all. The bytes go to a new file in the target's folder, created
// readable by its owner only: an unnamed one (O_TMPFILE) where the file system has them, else one named
// ".<name>.unfinished-save.<12 random letters and digits>", the name cut short where the whole would pass
// the file system's limit (also where an unnamed one cannot be given a name at the end: its bytes move to
// a named one). Its writer holds it locked (flock) until the rename; where locks do not work
// the write goes on unlocked. Commit gives it the owner and group of the file it replaces where it may,
// the permission bits (0777) of that file, or 0666 less the umask for a new file, flushes it to the disk,
// names it (an unnamed one) and renames it over the target. Until Commit succeeds the target is untouched,
// and no file the write made stays behind. Open removes the temporary files of the same target that no
// writer holds locked (left by a process killed in the middle of a save, whatever their generation:
// ".<name>.unfinished-save.<pid>-<n>" too); where locks do not work it removes none.
// The target's path is walked one name at a time through descriptors. A symbolic link is followed,
// dangling or not, so the link stays and the file it names is replaced or created; the kernel judges
// each link as it would in an open, and a link owned by neither the user nor root is refused in a folder
// that anyone but the user can write (group or others, or an owner who is someone else), even where the
// kernel does not protect such links. A target that exists and is not a regular file, or that the user
// could not open for writing, is refused and left as it is. Not thread-safe; one object per write.

#include <cstddef>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Finds the target and creates the temporary file; false when either fails or the target is refused.
    bool Open();
    // Appends size bytes; false on any failure (the commit then fails too).
    bool Write(const void* data, size_t size);
    // Syncs the temporary file and renames it over the target; false when any step failed, and the
    // target is then as it was.
    bool Commit();
    // The written file's permission bits never exceed bits (a copy of a private file stays private).
    void LimitMode(mode_t bits) { m_modeLimit = bits & 0777; }
    // What failed, for the user: the step and the reason ("cannot replace the file: not a regular
    // file"); empty while nothing failed. The file is Target().
    const std::string& Error() const { return m_error; }
    // The file that will be replaced: the path as given, or, once Open has followed a link, the file
    // the links name (or the link that was refused).
    const std::string& Target() const { return m_target; }

private:
    bool Resolve();
    bool FollowLink(int link, const std::string& name, std::deque<std::string>& rest, int& links);
    bool CheckTarget(struct stat& target);
    bool CreateUnnamed();
    bool CreateNamed();
    bool NameUnnamed();
    bool MoveToNamed(mode_t mode);
    std::string Shown(const std::string& name, const std::deque<std::string>& rest) const;
    bool Fail(const std::string& step);
    bool Refuse(const std::string& step, const std::string& reason);
    void Discard();

    std::string m_path;
    std::string m_target;
    std::string m_name;       // the target's name in m_folder
    std::string m_temporary;  // the temporary file's name in m_folder; empty while it has none
    std::string m_error;
    int m_folder = -1;  // the target's folder (O_PATH) from Open to the end of the write
    int m_fd = -1;
    bool m_unnamed = false;  // m_fd is an O_TMPFILE file that Commit names
    bool m_linked = false;   // Open followed a link
    bool m_failed = false;
    mode_t m_modeLimit = 0777;
};
