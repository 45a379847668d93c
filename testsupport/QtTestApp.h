#pragma once
// One application object for a test program with widgets, made on first use and deleted before
// the program ends (Qt must not be torn down by the exit handlers). Only test programs of ui/
// libraries, which link Qt, include it.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace codrovan::testing_qt {

class QtEnvironment final : public ::testing::Environment {
  public:
    void TearDown() override { app.reset(); }
    static QApplication& App() {
        if (!app) {
            static int argc = 1;
            static char name[] = "codrovan_tests";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QApplication>(argc, argv);
        }
        return *app;
    }
    static inline std::unique_ptr<QApplication> app;
};
inline ::testing::Environment* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

inline QApplication& App() {
    return QtEnvironment::App();
}

}  // namespace codrovan::testing_qt
