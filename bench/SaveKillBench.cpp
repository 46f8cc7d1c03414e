// Saves of one file killed at random: processes (default 8) save the file over and over through
// AtomicFile, each file a self-checking block of bytes written in 4 KiB pieces; one of them, picked at
// random, is killed (SIGKILL) every 0 to 20 ms and another started in its place, until kills (default
// 400) have been made. The file is read and checked after every kill. Prints the saves made, the
// saves that failed, the torn files read (any file that is not one writer's whole block), the names
// beside the file when the last writer is gone (temporaries left by kills), and after one more save
// (what its clean-up leaves). A folder may be given (a file system to try); else a fresh one in /tmp.
//
//   bench_save_kills [processes = 8] [kills = 400] [bytes = 262144] [folder]

#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Counters {
    std::atomic<uint64_t> saves;
    std::atomic<uint64_t> failures;
};

// A block that checks itself: its writer and number, its length, then bytes that follow from them.
std::vector<uint8_t> Block(uint32_t writer, uint32_t number, size_t bytes)
{
    std::vector<uint8_t> block(bytes);
    const uint32_t head[3] = {writer, number, uint32_t(bytes)};
    memcpy(block.data(), head, sizeof head);
    for (size_t i = sizeof head; i < bytes; ++i)
        block[i] = uint8_t((i * 31 + writer * 7 + number) & 0xFF);
    return block;
}

bool Whole(const std::vector<uint8_t>& file)
{
    uint32_t head[3];
    if (file.size() < sizeof head)
        return false;
    memcpy(head, file.data(), sizeof head);
    return head[2] == file.size() && file == Block(head[0], head[1], file.size());
}

bool Save(const std::string& path, const std::vector<uint8_t>& block, std::string* error)
{
    AtomicFile file(path);
    bool ok = file.Open();
    for (size_t at = 0; ok && at < block.size(); at += 4096)
        ok = file.Write(block.data() + at, std::min<size_t>(4096, block.size() - at));
    ok = ok && file.Commit();
    if (!ok)
        *error = file.Error();
    return ok;
}

pid_t StartWriter(uint32_t writer, const std::string& path, size_t bytes, Counters* counters)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (uint32_t number = 0;; ++number) {
        std::string error;
        if (Save(path, Block(writer, number, bytes), &error)) {
            ++counters->saves;
        } else {
            ++counters->failures;
            fprintf(stderr, "writer %u: %s\n", writer, error.c_str());
            usleep(1000);
        }
    }
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv)
{
    const int processes = argc > 1 ? atoi(argv[1]) : 8;
    const int kills = argc > 2 ? atoi(argv[2]) : 400;
    const size_t bytes = argc > 3 ? size_t(atol(argv[3])) : 262144;
    std::string folder = argc > 4 ? argv[4] : "";
    if (processes < 1 || kills < 0 || bytes < 12) {
        fprintf(stderr, "usage: %s [processes] [kills] [bytes >= 12] [folder]\n", argv[0]);
        return 2;
    }
    if (folder.empty()) {
        char pattern[] = "/tmp/velbrin-save-kills-XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        folder = pattern;
    }
    const std::string path = folder + "/mix.vlbx";
    auto* counters = static_cast<Counters*>(
        mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (counters == MAP_FAILED)
        return 1;
    new (counters) Counters{};

    std::string error;
    if (!Save(path, Block(0, 0, bytes), &error)) {
        fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::vector<pid_t> writers;
    for (int i = 0; i < processes; ++i)
        writers.push_back(StartWriter(uint32_t(i + 1), path, bytes, counters));

    std::mt19937 random(12345);
    int torn = 0;
    for (int kill = 0; kill < kills; ++kill) {
        usleep(useconds_t(random() % 20000));
        const size_t victim = random() % writers.size();
        ::kill(writers[victim], SIGKILL);
        waitpid(writers[victim], nullptr, 0);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        torn += Whole(file) ? 0 : 1;
        writers[victim] = StartWriter(uint32_t(processes + kill + 1), path, bytes, counters);
    }
    for (pid_t writer : writers) {
        ::kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    const size_t leftByKills = Names(folder).size() - 1;
    const bool last = Save(path, Block(0, 1, bytes), &error);
    const size_t leftAfterSave = Names(folder).size() - 1;

    printf("%d processes, %d kills, %zu-byte files in %s\n", processes, kills, bytes, folder.c_str());
    printf("saves %llu, failed saves %llu, torn files %d\n", (unsigned long long)counters->saves.load(),
           (unsigned long long)counters->failures.load(), torn);
    printf("names beside the file: %zu after the kills, %zu after one more save%s\n", leftByKills, leftAfterSave,
           last ? "" : " (which failed)");
    if (argc <= 4) {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    return torn == 0 && counters->failures == 0 && leftAfterSave == 0 && last ? 0 : 1;
}
