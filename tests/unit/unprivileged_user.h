#pragma once
// Runs part of a test as a user whom file permissions stop. Root ignores a
// read-only file or folder, and CI runs the suite as root, so there the part
// runs in a child process that has given up root for "nobody". The child
// reports its own failures as they happen and its exit status fails the
// test here; everything the part changes in memory stays in the child.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace scribbet {

struct UnprivilegedUser {
    unsigned uid = 65534;
    unsigned gid = 65534;
};

#ifndef _WIN32
// The user "nobody" and its group ("nogroup" on Debian).
inline UnprivilegedUser Nobody() {
    UnprivilegedUser user;
    if (const passwd* entry = getpwnam("nobody")) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    if (const group* entry = getgrnam("nogroup")) user.gid = entry->gr_gid;
    return user;
}

// Gives everything under `folder` (and the folder) to the user.
inline void GiveTo(const std::filesystem::path& folder, const UnprivilegedUser& user) {
    (void)!lchown(folder.c_str(), user.uid, user.gid);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        (void)!lchown(entry.path().c_str(), user.uid, user.gid);
    }
}

// Runs `body` as the current user when that is not root; as root, gives
// `folder` to "nobody" and runs `body` in a child process as "nobody".
inline void AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    const UnprivilegedUser user = Nobody();
    GiveTo(folder, user);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0 ||
            geteuid() == 0) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            std::_Exit(2);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part died (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as nobody failed (see above)";
}
#endif

}  // namespace scribbet
