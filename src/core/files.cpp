/*
 * Default piece-by-piece reading and writing built on the whole-file calls. OpenReader reads the
 * file once with ReadFile, and a WholeFileReader hands it out in pieces. CreateWriter returns a
 * GatheringWriter that keeps every appended byte in memory and passes them all to WriteFile on
 * Commit, so a writer dropped before Commit touches nothing on disk.
 */
#include "core/files.h"

#include <algorithm>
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
    WriteResult Commit() override { return m_files.WriteFile(m_path, m_bytes); }

private:
    Files& m_files;
    std::string m_path;
    ByteBuffer m_bytes;
};

// Hands out the bytes of a file read whole.
class WholeFileReader final : public FileReader {
public:
    explicit WholeFileReader(ByteBuffer bytes) : m_bytes(std::move(bytes)) {}
    Pos Size() const override { return static_cast<Pos>(m_bytes.size()); }
    bool Read(Pos size, ByteBuffer& out) override {
        // Takes whatever is left, up to `size`, so a read at or past the end appends nothing and
        // still succeeds.
        const std::size_t take = std::min(m_bytes.size() - m_at, static_cast<std::size_t>(size));
        out.append(m_bytes, m_at, take);
        m_at += take;
        return true;
    }

private:
    ByteBuffer m_bytes;
    std::size_t m_at = 0;
};

}  // namespace

std::unique_ptr<FileReader> Files::OpenReader(const std::string& path) {
    std::optional<ByteBuffer> bytes = ReadFile(path);
    if (!bytes) return nullptr;
    return std::make_unique<WholeFileReader>(std::move(*bytes));
}

std::unique_ptr<FileWriter> Files::CreateWriter(const std::string& path) {
    return std::make_unique<GatheringWriter>(*this, path);
}

}  // namespace scribbet
