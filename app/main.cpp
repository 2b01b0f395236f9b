// The client executable. Placeholder until the platform backends land.
#include <cstdio>

int main() {
  std::puts("skarde client");
  return 0;
}
