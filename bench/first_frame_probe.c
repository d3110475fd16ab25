// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into a program under measurement: notes the moment its first frame reached the
 * window (the first completed buffer swap) in a file, on the monotonic clock, so that programs
 * of any make are measured at the same event without changing them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static atomic_int reported;

static void report_first_frame(void) {
  if (atomic_exchange(&reported, 1))
    return;
  const char* path = getenv("MIRLO_BENCH_FIRST_FRAME_FILE");
  if (!path)
    return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  FILE* file = fopen(path, "w");
  if (!file)
    return;
  fprintf(file, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(file);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real)
    real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  real(display, drawable);
  report_first_frame();
}

unsigned int eglSwapBuffers(void* display, void* surface) {
  static unsigned int (*real)(void*, void*);
  if (!real)
    real = (unsigned int (*)(void*, void*))dlsym(RTLD_NEXT, "eglSwapBuffers");
  const unsigned int result = real(display, surface);
  report_first_frame();
  return result;
}
