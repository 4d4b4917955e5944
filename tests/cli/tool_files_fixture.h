#pragma once
// A folder of its own for each test that runs scribbet-tool over files: the
// files are written and read back by path, and the tool runs inside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/run_tool.h"

namespace scribbet {

class ToolFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scribbet-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Writes a file of the folder; its path.
    std::string Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
        return (root / name).string();
    }
    // A file's bytes, or nothing when there is no such file.
    std::optional<std::string> Get(const std::string& name) const {
        if (!std::filesystem::is_regular_file(root / name)) return std::nullopt;
        return ReadAll(root / name);
    }
    ToolRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
        return RunTool(args, input, root);
    }

    std::filesystem::path root;
};

}  // namespace scribbet
