#pragma once

// Starts tests/tools/httpserver.py on 127.0.0.1 for the lifetime of one
// object and stops it again. Shared by the core and the window tests.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavik::testing {

class TestHttpServer
{
public:
    explicit TestHttpServer(const std::filesystem::path &root, std::vector<std::string> extraArguments = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string script = std::string(TAVIK_TEST_TOOLS_DIR) + "/httpserver.py";
        std::vector<std::string> arguments{"python3", script, root.string()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        std::vector<char *> argv;
        for (auto &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        std::string line;
        pollfd waiting{fds[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&waiting, 1, 20000) > 0) {
            char buffer[64];
            const ssize_t count = read(fds[0], buffer, sizeof buffer);
            if (count <= 0)
                break;
            line.append(buffer, static_cast<size_t>(count));
        }
        close(fds[0]);
        if (line.find('\n') != std::string::npos)
            port_ = std::stoi(line);
    }

    ~TestHttpServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // http://127.0.0.1:<port>/ followed by path.
    std::string url(const std::string &path = {}) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace tavik::testing
