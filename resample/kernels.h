#pragma once
// Reconstruction kernels for the kernel resampler, in the registration order
// the settings store as the "algorithme" index. Each is even in x, so only
// |x| matters; GetWidth is the half-width of its support at unit scale.
//
// Supports: box 0.5; linear, cosine, Hermite 1; B-spline, Catmull-Rom cubic,
// Mitchell 2; Gaussian 2 (sigma 0.5, cut where it falls below half an 8-bit
// level); Lanczos and the windowed sincs (Blackman, Hann, Hamming) and sinsh 3.

#include <QStringList>
#include <memory>

namespace bordalys {

class TCustomKernel {
public:
    virtual ~TCustomKernel() = default;
    // Kernel value at distance x (in source pixels at scale 1).
    virtual double Filter(double x) const = 0;
    // Half-width of the support.
    virtual double GetWidth() const = 0;
};

class TBoxKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 0.5; }
};

class TLinearKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 1.0; }
};

// Raised cosine, (1 + cos(pi x)) / 2.
class TCosineKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 1.0; }
};

// Cubic B-spline: smooth, not interpolating.
class TSplineKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 2.0; }
};

// Keys' cubic convolution with a = -0.5 (Catmull-Rom).
class TCubicKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 2.0; }
};

// Mitchell-Netravali cubic with B = C = 1/3.
class TMitchellKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 2.0; }
};

// sinc(x) sinc(x / 3): three lobes.
class TLanczosKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 3.0; }
};

// exp(-x^2 / (2 sigma^2)) with sigma 0.5.
class TGaussianKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 2.0; }
};

// sinc windowed by the Blackman window over the support.
class TBlackmanKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 3.0; }
};

// sinc windowed by the Hann window over the support.
class THannKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 3.0; }
};

// sinc windowed by the Hamming window over the support.
class THammingKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 3.0; }
};

// c sin(pi x) / sinh(c pi x) with c = 0.5: a sinc whose lobes die off
// exponentially, so cutting it at 3 (a zero of the sine) costs little.
class TSinshKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 3.0; }
};

// 2|x|^3 - 3|x|^2 + 1: the smoothstep, flat at 0 and 1.
class THermiteKernel : public TCustomKernel {
public:
    double Filter(double x) const override;
    double GetWidth() const override { return 1.0; }
};

// "TBoxKernel" ... "THermiteKernel", thirteen names.
const QStringList& KernelClassNames();

// A new kernel of the class at kernelIndex in KernelClassNames(); throws
// std::out_of_range for an index outside the list.
std::unique_ptr<TCustomKernel> createKernel(int kernelIndex);

} // namespace bordalys
