// Times one whole process, for benchmarks that compare processes side by
// side:
//   time_process [NAME=VALUE...] COMMAND [ARG...]
// runs COMMAND with the given variables added to the environment, its
// output thrown away, and prints its wall time in seconds and its peak
// memory in KB. The command is spawned and waited for directly: a shell,
// env(1) and time(1) around it would each be a process more, which on a
// virtual machine costs some 20 ms, a fifth of a short job.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) variables.emplace_back(*e);
  int first = 1;
  for (; first < argc && std::strchr(argv[first], '=') != nullptr; ++first) {
    const std::string set = argv[first];
    const std::string name = set.substr(0, set.find('=') + 1);
    std::erase_if(variables, [&](const std::string& v) { return v.starts_with(name); });
    variables.push_back(set);
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [NAME=VALUE...] COMMAND [ARG...]\n", argv[0]);
    return 2;
  }
  std::vector<char*> environment;
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[first], &actions, nullptr, argv + first, environment.data()) != 0) {
    std::fprintf(stderr, "%s: cannot run %s\n", argv[0], argv[first]);
    return 127;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 127;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f %ld\n", took.count(), usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
