#pragma once
// Separable Gaussian blur of a 24-bit picture, in place.

#include <QImage>
#include <array>

namespace bordalys {

// The blur's kernel: single-precision weights w[-n..n], truncated where the
// tails stop mattering at 8-bit precision.
struct GaussKernel {
    int n = 0;
    std::array<float, 201> weights{}; // w[k] at weights[k + 100]
    float at(int k) const { return weights[size_t(k + 100)]; }
};

GaussKernel gaussKernel(double radius);

// picture must be QImage::Format_RGB888; any other format fails with
// "GBlur only works for 24-bit bitmaps" and leaves it unchanged. A radius that
// is not a positive number leaves the picture as it is.
void GBlur(QImage& picture, double radius);

// The same with a chosen number of threads (1: none); the result does not
// depend on it.
void GBlur(QImage& picture, double radius, int threads);

} // namespace bordalys
