// The window's benchmarks need the application object, made as the program makes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FloatingPoint.h"
#include "VyxApplication.h"

namespace vyx::bench {
void RegisterWindowLoad1GB();
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0 &&
        std::strstr(argv[i], "1GB") != nullptr) {
      vyx::bench::RegisterWindowLoad1GB();
    }
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  vyx::VyxApplication application(argc, argv);
  vyx::FixNumberFormat();
  vyx::SetFloatingPointEnvironment();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The benchmarks' shared windows are static and would be destroyed after the application
  // object, which Qt does not survive; their memory goes with the process.
  std::fflush(nullptr);
  std::_Exit(0);
}
