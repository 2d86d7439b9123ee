#pragma once
// Easing functions of the classic form f(t, b, c, dur): the value at time t of a motion that starts at b,
// changes by c and lasts dur. The two-half family (up, down, up-down, down-up) runs its curve once in each half
// of the duration; the mission timetable shapes its waves with it. All in 32-bit floats, nothing clamped: a t
// outside [0, dur] extrapolates, and the expo curves have no end correction (easeUpExpo(0, 0, 1, 1) is 2^-11).
namespace KelProject {

class Ease {
public:
    static float easeUpSine(float t, float b, float c, float dur);
    static float easeDownSine(float t, float b, float c, float dur);
    static float easeUpDownSine(float t, float b, float c, float dur);
    static float easeDownUpSine(float t, float b, float c, float dur);
    static float easeUpCubic(float t, float b, float c, float dur);
    static float easeDownCubic(float t, float b, float c, float dur);
    static float easeUpDownCubic(float t, float b, float c, float dur);
    static float easeDownUpCubic(float t, float b, float c, float dur);
    static float easeUpExpo(float t, float b, float c, float dur);
    static float easeDownExpo(float t, float b, float c, float dur);
    static float easeUpDownExpo(float t, float b, float c, float dur);
    static float easeDownUpExpo(float t, float b, float c, float dur);
    static float upLinear(float t, float b, float c, float dur);
    static float downLinear(float t, float b, float c, float dur);
    static float easeUpDownLinear(float t, float b, float c, float dur);
    static float easeDownUpLinear(float t, float b, float c, float dur);

    static float linear(float t, float b, float c, float dur);
    static float easeInOutSine(float t, float b, float c, float dur);
    static float easeInOutCubic(float t, float b, float c, float dur);
    static float easeInOutExpo(float t, float b, float c, float dur);
    static float easeOutCubic(float t, float b, float c, float dur);
    static float easeOutQuad(float t, float b, float c, float dur);
    static float easeOutElastic(float t, float b, float c, float dur);
    static float easeOutBounce1(float t, float b, float c, float dur);
    // A damped bounce on [0, 1]: 1 - 3^(-10 t) |cos(5 pi t)|.
    static float easeOutBounce(float t);

    // Writes a rule of 62 "#" and a 20-line bar chart of easeDownUpExpo to the log.
    static void test();
};

} // namespace KelProject
