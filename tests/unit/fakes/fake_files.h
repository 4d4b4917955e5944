#pragma once
// Files held in memory; paths can be made to fail reading or writing.
#include <map>
#include <set>
#include <string>

#include "core/files.h"

namespace scribbet {

class FakeFiles final : public Files {
public:
    std::map<std::string, ByteBuffer> files;
    std::set<std::string> unreadable;
    std::set<std::string> unwritable;
    // For an unwritable path: the backup that a failed write left the old
    // bytes in.
    std::map<std::string, std::string> oldBytesKeptIn;
    int writes = 0;
    // The private temporary folder; nothing when there is none.
    std::optional<std::string> tempFolder = std::string("/home/user/tmp");

    std::optional<ByteBuffer> ReadFile(const std::string& path) override {
        if (unreadable.count(path)) return std::nullopt;
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }

    WriteResult WriteFile(const std::string& path, std::string_view bytes) override {
        ++writes;
        if (unwritable.count(path)) {
            const auto kept = oldBytesKeptIn.find(path);
            return {false, kept == oldBytesKeptIn.end() ? std::string() : kept->second};
        }
        files[path] = ByteBuffer(bytes);
        return {true, {}};
    }

    bool Exists(const std::string& path) override { return files.count(path) > 0; }
    std::optional<std::string> PrivateTempFolder() override { return tempFolder; }
};

}  // namespace scribbet
