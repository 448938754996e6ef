#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: sonvel-cli dump FILE | convert IN OUT | drums IN OUT | run SCRIPT\n");
    return 2;
  }
  return 2;
}
