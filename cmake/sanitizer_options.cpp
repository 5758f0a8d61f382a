// The sanitizer runtimes read these before main(); ASAN_OPTIONS and
// UBSAN_OPTIONS given in the environment still override them. A report exits
// with a status of its own, apart from the programs' own failures (1, 2).
extern "C" const char* __asan_default_options() {
  return "halt_on_error=1:exitcode=23:detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:exitcode=23:print_stacktrace=1";
}
