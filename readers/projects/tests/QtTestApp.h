#pragma once
// The application object of the readers' widget tests.
#include "testsupport/QtTestApp.h"

namespace codrovan::testing_groups {

using testing_qt::App;

}  // namespace codrovan::testing_groups
