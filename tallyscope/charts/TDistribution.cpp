/*
 * Decides whether a correlation over N points is significant by turning R into a t value and
 * comparing its size with the critical value for N - 2 degrees of freedom.
 */
#include "tallyscope/charts/TDistribution.h"

#include <array>
#include <cmath>

namespace codrovan::TDistribution {

double TCriticalValue95(int32_t DegreesOfFreedom) {
    static constexpr std::array<double, 10> kExact = {12.7061503,  4.302655725, 3.182449291, 2.776450856,
                                                      2.570577635, 2.446913641, 2.36462256,  2.306005626,
                                                      2.262158887, 2.228139238};
    const int32_t df = DegreesOfFreedom < 1 ? 1 : DegreesOfFreedom;
    if (df <= 10) return kExact[static_cast<size_t>(df - 1)];
    const double l = std::log(static_cast<double>(df));
    if (df <= 30) return 2.5454 - 0.151 * l;
    if (df <= 100) return 2.1843 - 0.0443 * l;
    if (df <= 499) return 2.0305 - 0.0122 * l;
    return 1.96;
}

bool IsCorrelationSignificant(double R, int32_t N) {
    if (N < 3) return false;
    const double a = std::fabs(R);
    if (a < 1) {
        // N is at least 3 here, so the divisor N - 2 is never 0. R = 0.5 with N = 18 gives t =
        // 2.31, above the 2.13 for df 16: significant.
        const double t = R / std::sqrt((1 - R * R) / (static_cast<double>(N) - 2));
        return TCriticalValue95(N - 2) < std::fabs(t);
    }
    return a == 1;
}

}  // namespace codrovan::TDistribution
