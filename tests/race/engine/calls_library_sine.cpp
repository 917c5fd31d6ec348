// A file that calls the C library's sine, for the check that finds such calls.
#include <cmath>

double callsLibrarySine(double x) {
  return std::sin(x);
}
