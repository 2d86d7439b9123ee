/* Prints the x86-64 level the machine running it can take: 1 (the baseline, SSE2), 2 (up to SSE4.2 and POPCNT)
 * or 3 (AVX2, FMA, BMI1/2, F16C, LZCNT, MOVBE, with the operating system saving the AVX registers). Run at
 * configure time on the build machine, which is the machine that plays or tests the game. */
#include <cpuid.h>
#include <stdio.h>

static int Has(unsigned reg, int bit) { return (reg >> bit) & 1u; }

int main(void) {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return puts("1") < 0;
    const unsigned c1 = c;
    unsigned ext = 0;
    if (__get_cpuid(0x80000001u, &a, &b, &c, &d)) ext = c;
    const int v2 = Has(c1, 0) && Has(c1, 9) && Has(c1, 13) && Has(c1, 19) && Has(c1, 20) && Has(c1, 23) &&
                   Has(ext, 0);
    if (!v2) return puts("1") < 0;
    unsigned b7 = 0;
    if (__get_cpuid_max(0, 0) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        b7 = b;
    }
    int osAvx = 0;
    if (Has(c1, 27)) { /* OSXSAVE: the system says which register states it saves */
        unsigned lo, hi;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        osAvx = (lo & 6u) == 6u;
    }
    const int v3 = osAvx && Has(c1, 12) && Has(c1, 22) && Has(c1, 28) && Has(c1, 29) && Has(ext, 5) && Has(b7, 3) &&
                   Has(b7, 5) && Has(b7, 8);
    return puts(v3 ? "3" : "2") < 0;
}
