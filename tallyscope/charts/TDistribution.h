#pragma once
// Whether a correlation coefficient is significant: the two-tailed 5 % point of Student's t and
// the t test of r over n points. The correlation matrix and the XY scatter chart ask it.
#include <cstdint>

namespace codrovan::TDistribution {

// The two-tailed 95 % critical value for the degrees of freedom: exact to df 10, logarithmic fits
// to df 499, 1.96 from df 500 on. A count below 1 is read as 1 (the strictest value).
double TCriticalValue95(int32_t DegreesOfFreedom);
// False for fewer than 3 points and for |R| above 1 (or no number); True for |R| = 1; otherwise
// whether |t| of t = R / sqrt((1 - R^2) / (N - 2)) exceeds the critical value of N - 2.
bool IsCorrelationSignificant(double R, int32_t N);

}  // namespace codrovan::TDistribution
