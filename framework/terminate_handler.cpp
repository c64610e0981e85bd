// What an exception that escapes everything ends in: the process stops at
// once. The GNU runtime's own handler first prints the exception's type name,
// demangled, to a standard error stream that a GUI program does not have; it
// would bring its demangler (some 45 KB) into Setup.exe for nothing.
// Linked into Setup.exe only; the runtime's handler stays for the tests.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
