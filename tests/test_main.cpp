// Test entry point. With VANTIRO_TEST_LOCALE set, the whole suite runs under that locale
// (as the window sets it from the environment); a locale that cannot be set fails the run
// rather than letting it pass under the "C" locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const char* name = std::getenv("VANTIRO_TEST_LOCALE")) {
    if (std::setlocale(LC_ALL, name) == nullptr) {
      std::fprintf(stderr, "cannot set the locale %s\n", name);
      return 1;
    }
    std::locale::global(std::locale(name));
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
      std::fprintf(stderr, "the locale %s does not write a decimal comma\n", name);
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
