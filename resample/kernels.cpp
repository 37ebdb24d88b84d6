/*
 * Evaluates the filter curves and creates the kernel object for a stored index. The cubics share
 * one two-parameter formula and the cosine-windowed sincs another; the remaining kernels compute
 * their curve directly. Every curve is folded to |x| and gives 0 beyond its support, so it can be
 * evaluated at any distance. The values are raw heights, not normalised weights: the B-spline, for
 * one, peaks at 2/3.
 */
#include "resample/kernels.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace bordalys {
namespace {

constexpr double pi = std::numbers::pi;

double sinc(double x) {
    // The limit at 0 is returned directly, since 0 / 0 would give NaN.
    if (x == 0.0)
        return 1.0;
    const double px = pi * x;
    return std::sin(px) / px;
}

// Mitchell-Netravali family; (B, C) = (1, 0) is the B-spline, (0, -a) Keys' cubic.
double bcCubic(double x, double B, double C) {
    x = std::fabs(x);
    // The two pieces must meet at 1: with (B, C) = (0, 0.5) both give 0 there, with (1, 0) both
    // give 1/6.
    if (x < 1.0)
        return ((12.0 - 9.0 * B - 6.0 * C) * x * x * x + (-18.0 + 12.0 * B + 6.0 * C) * x * x +
                (6.0 - 2.0 * B)) /
               6.0;
    if (x < 2.0)
        return ((-B - 6.0 * C) * x * x * x + (6.0 * B + 30.0 * C) * x * x + (-12.0 * B - 48.0 * C) * x +
                (8.0 * B + 24.0 * C)) /
               6.0;
    return 0.0;
}

// sinc(x) times a generalised cosine window a0 + a1 cos(pi x / w) + a2 cos(2 pi x / w)
// over [-w, w]; the three windowed sincs differ only by their coefficients.
double windowedSinc(double x, double w, double a0, double a1, double a2) {
    x = std::fabs(x);
    if (x >= w)
        return 0.0;
    // At the edge t reaches pi and the window is down to a0 - a1 + a2: 0 for Blackman and Hann,
    // 0.08 for Hamming.
    const double t = pi * x / w;
    return sinc(x) * (a0 + a1 * std::cos(t) + a2 * std::cos(2.0 * t));
}

} // namespace

double TBoxKernel::Filter(double x) const {
    // The edge is included, so a point midway between two samples gets 1 from both.
    return std::fabs(x) <= 0.5 ? 1.0 : 0.0;
}

double TLinearKernel::Filter(double x) const {
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

double TCosineKernel::Filter(double x) const {
    x = std::fabs(x);
    return x < 1.0 ? 0.5 * (1.0 + std::cos(pi * x)) : 0.0;
}

double TSplineKernel::Filter(double x) const {
    return bcCubic(x, 1.0, 0.0);
}

double TCubicKernel::Filter(double x) const {
    // With B = 0 the curve is 1 at 0 and 0 at 1, and dips below zero between 1 and 2: at 1.5 it is
    // -0.0625.
    return bcCubic(x, 0.0, 0.5);
}

double TMitchellKernel::Filter(double x) const {
    // Gives 8/9 at 0 and 1/18 at 1, so a point right on a sample still takes a little from its
    // neighbours.
    return bcCubic(x, 1.0 / 3.0, 1.0 / 3.0);
}

double TLanczosKernel::Filter(double x) const {
    x = std::fabs(x);
    // The window sinc(x / 3) itself reaches 0 at 3, so the cut leaves no step.
    return x < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
}

double TGaussianKernel::Filter(double x) const {
    x = std::fabs(x);
    // sigma = 0.5: exp(-x^2 / (2 sigma^2)) = exp(-2 x^2).
    return x < 2.0 ? std::exp(-2.0 * x * x) : 0.0;
}

double TBlackmanKernel::Filter(double x) const {
    return windowedSinc(x, 3.0, 0.42, 0.5, 0.08);
}

double THannKernel::Filter(double x) const {
    return windowedSinc(x, 3.0, 0.5, 0.5, 0.0);
}

double THammingKernel::Filter(double x) const {
    return windowedSinc(x, 3.0, 0.54, 0.46, 0.0);
}

double TSinshKernel::Filter(double x) const {
    constexpr double c = 0.5;
    x = std::fabs(x);
    if (x >= 3.0)
        return 0.0;
    // Sine and sinh both vanish at 0, where the ratio tends to c * pi / (c * pi) = 1.
    if (x == 0.0)
        return 1.0;
    return c * std::sin(pi * x) / std::sinh(c * pi * x);
}

double THermiteKernel::Filter(double x) const {
    x = std::fabs(x);
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

const QStringList& KernelClassNames() {
    // A name's position must equal its case number in createKernel; inserting one in the middle
    // would shift the meaning of stored indexes.
    static const QStringList names{"TBoxKernel",      "TLinearKernel",   "TCosineKernel",  "TSplineKernel",
                                   "TCubicKernel",    "TMitchellKernel", "TLanczosKernel", "TGaussianKernel",
                                   "TBlackmanKernel", "THannKernel",     "THammingKernel", "TSinshKernel",
                                   "THermiteKernel"};
    return names;
}

std::unique_ptr<TCustomKernel> createKernel(int kernelIndex) {
    switch (kernelIndex) {
    case 0:
        return std::make_unique<TBoxKernel>();
    case 1:
        return std::make_unique<TLinearKernel>();
    case 2:
        return std::make_unique<TCosineKernel>();
    case 3:
        return std::make_unique<TSplineKernel>();
    case 4:
        return std::make_unique<TCubicKernel>();
    case 5:
        return std::make_unique<TMitchellKernel>();
    case 6:
        return std::make_unique<TLanczosKernel>();
    case 7:
        return std::make_unique<TGaussianKernel>();
    case 8:
        return std::make_unique<TBlackmanKernel>();
    case 9:
        return std::make_unique<THannKernel>();
    case 10:
        return std::make_unique<THammingKernel>();
    case 11:
        return std::make_unique<TSinshKernel>();
    case 12:
        return std::make_unique<THermiteKernel>();
    // Negative indexes end here too.
    default:
        throw std::out_of_range("kernel index");
    }
}

} // namespace bordalys
