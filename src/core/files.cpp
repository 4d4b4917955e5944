#include "core/files.h"

#include <utility>

namespace scribbet {

namespace {

// Holds the bytes until Commit, then writes them in one go.
class GatheringWriter final : public FileWriter {
public:
    GatheringWriter(Files& files, std::string path) : m_files(files), m_path(std::move(path)) {}
    bool Append(std::string_view bytes) override {
        m_bytes.append(bytes);
        return true;
    }
    bool Commit() override { return m_files.WriteFile(m_path, m_bytes).written; }

private:
    Files& m_files;
    std::string m_path;
    ByteBuffer m_bytes;
};

}  // namespace

std::unique_ptr<FileWriter> Files::CreateWriter(const std::string& path) {
    return std::make_unique<GatheringWriter>(*this, path);
}

}  // namespace scribbet
