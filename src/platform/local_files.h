/*
 * Implements the Files interface for the files of this machine, so that code written against Files
 * reaches real files through one final class whose results are all marked nodiscard.
 */
#pragma once
// The files of this machine, through the operating system's own calls.
#include "core/files.h"

namespace scribbet {

// The files of this machine.
class LocalFiles final : public Files {
public:
    [[nodiscard]] std::optional<ByteBuffer> ReadFile(const std::string& path) override;
    [[nodiscard]] WriteResult WriteFile(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] bool WriteBackup(const std::string& path, std::string_view bytes) override;
    [[nodiscard]] bool SameFile(const std::string& a, const std::string& b) override;
    [[nodiscard]] bool Exists(const std::string& path) override;
    [[nodiscard]] std::unique_ptr<FileWriter> CreateWriter(const std::string& path) override;
    [[nodiscard]] std::unique_ptr<FileReader> OpenReader(const std::string& path) override;
#ifndef _WIN32
    // This is overridden only where _WIN32 is not defined, so on Windows this class keeps the base
    // class's WriteFiles.
    [[nodiscard]] std::vector<bool> WriteFiles(const std::vector<FileWrite>& writes) override;
#endif
    [[nodiscard]] std::optional<std::string> PrivateTempFolder() override;
};

}  // namespace scribbet
