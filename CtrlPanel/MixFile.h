#pragma once
// Mix files: the normalised values of every parameter set of the control panel in one checked file
// (format and checks: MixFileCheck.h). Block k holds controller k of the list the application gives:
// 0 the main window's, 1..8 the effect panels' in the application's order.
//
// Saving replaces the file as a whole or not at all (AtomicFile). Loading checks the whole file before
// the first parameter changes; a rejected file leaves every parameter as it was. Finite values outside
// 0..1 are held to it. Rejections are told through the message sink unless the load is silent.
//
// A path whose last load was rejected is remembered: the application does not write a rejected file
// named on the command line at exit (WasRejected), and a silently loaded (default) mix that was
// rejected is kept as "<path>.bak" (a second name of the same file, never a copy of a large one) before
// the first save over it. A successful save forgets both. Every file read or written is remembered by
// its identity (device, inode), times and size, and its bytes, so the application can tell whether the
// file at a path still holds what this process last read or wrote there (Seen): a change of its times,
// mode, links or attributes, or the same bytes saved again, is not a change. GUI thread only.

#include "CtrlPanel/MixFileCheck.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

class AtomicFile;
class MessageSink;
class PageController;

class MixFile {
public:
    static constexpr uint32_t kMagic = 2;
    static constexpr uint32_t kVersion = 1;
    // The first line of every box that tells of a failed save.
    static constexpr const char* kNotSavedText = "Could not save the mix file.";
    // Where links cannot give a rejected file a second name, it is copied to its ".bak" up to this size.
    static constexpr off_t kMaxBackupCopy = 1 << 20;

    explicit MixFile(MessageSink& messages);

    // Not owned; they must outlive their use here. A null entry counts as a set without parameters.
    void SetControllers(std::vector<PageController*> controllers);
    // Run by every save once its file has been created, before the image is written: the device stores
    // its settings. The default calls VelbrinHAL::SaveToCnE when a HAL exists.
    void SetStoreHook(std::function<void()> hook);

    // Writes the file; false, with the old file as it was, when it cannot be created, written, synced
    // or renamed, or the backup of a rejected default mix cannot be made. Shows nothing: SaveError
    // says why.
    bool SaveMixFile(const std::string& path, uint32_t magic);
    // Why the last save failed, for the user: "<file>: <reason>"; empty after one that succeeded.
    const std::string& SaveError() const { return m_saveError; }
    // True when the last save failed because the backup of the rejected file it would replace could
    // not be made (SaveError names the backup); the file is then as it was.
    bool BackupFailed() const { return m_backupFailed; }
    // Writes the whole file to file; image: the bytes written.
    bool WriteMix(uint32_t magic, uint32_t version, AtomicFile& file, std::vector<uint8_t>& image);
    // The whole file as it is written.
    std::vector<uint8_t> BuildMixImage(uint32_t magic, uint32_t version);
    // Fills one block (host-order words) at destination from the controller's values; its length in
    // bytes. destination holds 3 + the controller's parameter count words.
    uint32_t FillMixBlock(uint32_t index, uint32_t* destination, PageController* controller);
    // The scratch values become the controller's normalised values, in parameter order.
    void CollectValues(PageController* controller);

    // Opens path and reads it; NotOpened (nothing shown) when it is missing or not a regular file,
    // Unreadable (nothing shown; LoadError says why) when it is there but cannot be opened.
    MixLoadResult LoadMixFile(const std::string& path, bool silent, uint32_t magic = kMagic);
    // Why the last load found the file unreadable, for the user: "<path>: <reason>".
    const std::string& LoadError() const { return m_loadError; }
    MixLoadResult ReadMix(uint32_t magic, uint32_t version, FILE* file, bool silent);
    // data: the file of size bytes; of a file larger than MaxFileSize, its header is enough.
    MixLoadResult ReadMixImage(uint32_t magic, uint32_t version, const uint8_t* data, size_t size, bool silent);
    // Applies one checked block (host-order words); its length in bytes, or 0 when its index names no
    // controller or it holds more values than its controller has parameters.
    uint32_t ApplyMixBlock(const uint32_t* block);
    // Sets the controller's parameters 0.. to the scratch values, when it has at least as many.
    void ApplyValues(PageController* controller);

    // True when the last load of path was rejected (and no save over it succeeded since).
    bool WasRejected(const std::string& path) const;
    enum class Seen {
        Missing,  // nothing is at path
        Same,     // a regular file with the bytes this process last read or wrote there
        Other,    // a regular file this process has not seen as it is now (other bytes, or unreadable)
        Unknown,  // anything else (not a regular file, or path cannot be looked up)
    };
    Seen SeenAt(const std::string& path) const;
    size_t MaxFileSize() const;

private:
    MixFileCheck Checker() const;
    // What is read of a file of size bytes: all of it, or only its header when it is larger than any
    // mix file.
    size_t ReadableBytes(size_t size) const;
    void Report(MixLoadResult result, bool silent);
    // Keeps the rejected file at path as path + ".bak": a second name of the same file, or, where the
    // file system has no such names, a copy of a file no larger than kMaxBackupCopy. True when done or
    // there is nothing to keep.
    bool KeepBackup(const std::string& path);
    bool CopyBackup(const std::string& path, const std::string& backup);
    void Remember(const struct stat& info);
    // The bytes last read or written at the file key names; null: not known (only a large file's head
    // was read).
    void RememberBytes(const std::string& key, const std::vector<uint8_t>* bytes);
    // The bytes read of the file: all of it, or its header when it is larger than any mix file; size
    // its size. False when it could not be read.
    bool ReadImage(FILE* file, std::vector<uint8_t>& data, size_t& size) const;
    // Records why a save failed; false.
    bool Failed(const std::string& file, const std::string& reason, bool backup);

    MessageSink& m_messages;
    std::vector<PageController*> m_controllers;
    std::function<void()> m_store;
    std::vector<float> m_values;
    std::set<std::string> m_rejected;
    std::set<std::string> m_backupDue;
    // (device, inode) -> modification time, change time and size, as last read or written.
    std::map<std::pair<dev_t, ino_t>, std::vector<int64_t>> m_seen;
    // The file a path names (Key) -> its bytes as last read or written.
    std::map<std::string, std::vector<uint8_t>> m_bytes;
    std::string m_saveError;
    std::string m_loadError;
    bool m_backupFailed = false;
};
