/*
 * Checks the filter kernels from three sides: the index by which settings select them, the shape
 * of each curve, and the lookup tables that can replace direct evaluation. The registry tests tie
 * names, indices and classes together, and the later tests rely on that order when they pick a
 * kernel by number. The shape tests combine general properties, driven by a table, with single
 * values worked out by hand.
 */
#include "resample/resample_weights.h"
#include "resample/resampler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <typeinfo>

using namespace bordalys;

namespace {

// Stored settings refer to positions in these lists, so inserting or reordering a name changes
// what an existing index selects. A new name can only go at the end.
TEST(ResamplerRegistry, NamesAreInRegistrationOrder) {
    EXPECT_EQ(ResamplerClassNames(),
              QStringList({"TNearestResampler", "TLinearResampler", "TDraftResampler", "TKernelResampler"}));
    EXPECT_EQ(KernelClassNames(),
              QStringList({"TBoxKernel", "TLinearKernel", "TCosineKernel", "TSplineKernel", "TCubicKernel",
                           "TMitchellKernel", "TLanczosKernel", "TGaussianKernel", "TBlackmanKernel",
                           "THannKernel", "THammingKernel", "TSinshKernel", "THermiteKernel"}));
    EXPECT_EQ(KernelModeNames(), QStringList({"Default (precise, slow)", "Table Nearest (truncated, fastest)",
                                              "Table Linear (interpolated, fast)"}));
}

// The class behind each index is the one its name says: the stored index is
// part of the settings format.
TEST(ResamplerRegistry, FactoriesFollowTheNames) {
    // Pointers are stored because type_info objects cannot be copied. The order must match the
    // name list above.
    const std::type_info* kernels[] = {
        &typeid(TBoxKernel),      &typeid(TLinearKernel),   &typeid(TCosineKernel),  &typeid(TSplineKernel),
        &typeid(TCubicKernel),    &typeid(TMitchellKernel), &typeid(TLanczosKernel), &typeid(TGaussianKernel),
        &typeid(TBlackmanKernel), &typeid(THannKernel),     &typeid(THammingKernel), &typeid(TSinshKernel),
        &typeid(THermiteKernel)};
    for (int k = 0; k < 13; ++k) {
        const auto kernel = createKernel(k);
        // Dereferencing yields the dynamic type, so this sees the class actually created and not
        // the base class.
        EXPECT_EQ(typeid(*kernel), *kernels[k]) << k;
    }
    const std::type_info* resamplers[] = {&typeid(TNearestResampler), &typeid(TLinearResampler),
                                          &typeid(TDraftResampler), &typeid(TKernelResampler)};
    for (int r = 0; r < 4; ++r) {
        const auto resampler = createResampler(r, 6, 0);
        EXPECT_EQ(typeid(*resampler), *resamplers[r]) << r;
    }
    // Kernel 9 is THannKernel and mode 2 is the interpolated table, so both arguments are seen to
    // reach the resampler.
    const auto kernelResampler = createResampler(3, 9, 2);
    const auto& k = dynamic_cast<const TKernelResampler&>(*kernelResampler);
    EXPECT_EQ(typeid(k.kernel()), typeid(THannKernel));
    EXPECT_EQ(k.kernelMode(), KernelMode::TableLinear);
    EXPECT_EQ(k.tableSize(), 100);

    // Each index is tried one past its last valid value: 13 kernels, 4 resamplers and 3 modes, all
    // counted from 0.
    EXPECT_THROW(createKernel(13), std::out_of_range);
    EXPECT_THROW(createKernel(-1), std::out_of_range);
    EXPECT_THROW(createResampler(4, 0, 0), std::out_of_range);
    EXPECT_THROW(createResampler(3, 13, 0), std::out_of_range);
    EXPECT_THROW(createResampler(3, 6, 3), std::out_of_range);
}

struct KernelCase {
    int index;
    // Half the support: the filter is zero beyond this distance on either side of 0.
    double width;
    bool interpolating;    // 1 at 0, 0 at the other integers
    bool partitionOfUnity; // shifted copies add up to 1 without normalising
};

const KernelCase kernelCases[] = {
    {0, 0.5, true, true},  {1, 1.0, true, true},  {2, 1.0, true, true},   {3, 2.0, false, true},
    {4, 2.0, true, true},  {5, 2.0, false, true}, {6, 3.0, true, false},  {7, 2.0, false, false},
    {8, 3.0, true, false}, {9, 3.0, true, false}, {10, 3.0, true, false}, {11, 3.0, true, false},
    {12, 1.0, true, true},
};

// Catches a wrong coefficient in a kernel formula: the textbook kernels have
// these exact properties.
TEST(Kernels, ShapeMatchesTheirDefinitions) {
    for (const KernelCase& c : kernelCases) {
        SCOPED_TRACE(KernelClassNames()[c.index].toStdString());
        const auto k = createKernel(c.index);
        EXPECT_EQ(k->GetWidth(), c.width);
        EXPECT_EQ(k->Filter(c.width + 1e-9), 0.0);
        EXPECT_EQ(k->Filter(c.width + 0.7), 0.0);
        // The step is 1/16, exact in binary, so x gathers no rounding error and lands on the width
        // itself.
        for (double x = 0.0; x <= c.width; x += 0.0625)
            EXPECT_DOUBLE_EQ(k->Filter(x), k->Filter(-x)) << x;
        // Cut where nothing is lost at 8 bits: continuous, or (the Gaussian)
        // below half a level. The box alone is cut by definition.
        if (c.index != 0) {
            EXPECT_LT(std::fabs(k->Filter(c.width - 1e-9)), 0.5 / 255.0);
        }
        if (c.interpolating) {
            EXPECT_DOUBLE_EQ(k->Filter(0.0), 1.0);
            // The box has width 0.5, which truncates to 0, so it has no other integer to check.
            for (int n = 1; n <= int(c.width); ++n)
                EXPECT_NEAR(k->Filter(n), 0.0, 1e-12) << n;
        }
        if (c.partitionOfUnity) {
            // The phase just under 0.5 keeps the box clear of its edge, where two shifted copies
            // would meet at 0.5 and -0.5.
            for (double phase : {0.1, 0.25, 0.37, 0.5 - 1e-9, 0.8}) {
                double sum = 0.0;
                // Shifts from -4 to 4 cover the whole support, as no width exceeds 3 and the
                // phases stay below 1.
                for (int n = -4; n <= 4; ++n)
                    sum += k->Filter(phase + n);
                EXPECT_NEAR(sum, 1.0, 1e-9) << phase;
            }
        }
    }
    // Values that pin down the less common shapes.
    EXPECT_NEAR(TSplineKernel().Filter(0.0), 2.0 / 3.0, 1e-12);
    // With the value at 0 this again adds up to one: 2/3 + 2 * 1/6.
    EXPECT_NEAR(TSplineKernel().Filter(1.0), 1.0 / 6.0, 1e-12);
    EXPECT_NEAR(TMitchellKernel().Filter(0.0), 8.0 / 9.0, 1e-12);
    EXPECT_NEAR(TMitchellKernel().Filter(1.0), 1.0 / 18.0, 1e-12);
    // Halfway between samples the four taps give 2 * 0.5625 - 2 * 0.0625 = 1. The sum alone would
    // accept other cubics; the separate values do not.
    EXPECT_NEAR(TCubicKernel().Filter(0.5), 0.5625, 1e-12);
    EXPECT_NEAR(TCubicKernel().Filter(1.5), -0.0625, 1e-12);
    EXPECT_NEAR(TGaussianKernel().Filter(0.5), std::exp(-0.5), 1e-12);
    EXPECT_NEAR(THermiteKernel().Filter(0.5), 0.5, 1e-12);
    EXPECT_NEAR(TCosineKernel().Filter(0.5), 0.5, 1e-12);
    // The sinc at 0.5 is 2/pi, multiplied by the window, a sinc stretched to width 3 and so taken
    // at 0.5/3.
    EXPECT_NEAR(TLanczosKernel().Filter(0.5), (2.0 / M_PI) * (std::sin(M_PI / 6) / (M_PI / 6)), 1e-12);
    // The sinc at 1.5 is -2/(3 pi), and the window is 0.5 halfway to the edge at 3.
    EXPECT_NEAR(THannKernel().Filter(1.5), (-2.0 / (3.0 * M_PI)) * 0.5, 1e-12);
    EXPECT_NEAR(TSinshKernel().Filter(0.5), 0.5 / std::sinh(M_PI / 4), 1e-12);
}

// With 100 entries per unit, 0.2349 falls between entries 23 and 24: the truncating mode returns
// Filter(0.23), the linear one a blend of both.
TEST(Kernels, TableModesLookTheKernelUp) {
    const TLanczosKernel lanczos;
    const WeightFunction exact = kernelFunction(lanczos, KernelMode::Default, 100);
    const WeightFunction nearest = kernelFunction(lanczos, KernelMode::TableNearest, 100);
    const WeightFunction linear = kernelFunction(lanczos, KernelMode::TableLinear, 100);
    EXPECT_EQ(nearest.width, 3.0);
    EXPECT_EQ(linear.width, 3.0);
    // The list includes a negative x, points on and between entries, the last stretch before the
    // edge, the edge itself and a point beyond it.
    for (double x : {0.0, 0.004, 0.2349, -0.5, 1.0, 1.3333, 2.999, 3.0, 4.5}) {
        SCOPED_TRACE(x);
        EXPECT_DOUBLE_EQ(exact.value(x), lanczos.Filter(x));
        // Truncated to the entry at or below |x|.
        const double below = std::floor(std::fabs(x) * 100.0) / 100.0;
        EXPECT_DOUBLE_EQ(nearest.value(x), below >= 3.0 ? 0.0 : lanczos.Filter(below));
        // Interpolation is off by about step squared times curvature over 8, near 5e-5 at the
        // peak, so 2e-4 leaves room.
        EXPECT_NEAR(linear.value(x), lanczos.Filter(x), 2e-4);
    }
    // Between two entries the linear lookup is halfway.
    const double mid = 0.5 * (lanczos.Filter(0.23) + lanczos.Filter(0.24));
    EXPECT_NEAR(linear.value(0.235), mid, 1e-12);
}

} // namespace
