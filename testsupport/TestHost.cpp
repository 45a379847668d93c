#include "testsupport/TestHost.h"

#include "platform/VBError.h"

namespace codrovan {
namespace {

TestHost* instance = nullptr;

}  // namespace

TestHost::TestHost() {
    instance = this;
}

TestHost::~TestHost() {
    instance = nullptr;
}

// --- Windows an analysis opens ---
IAskFileDialog& TestHost::AskFile() {
    if (askFile_ == nullptr) NotProvided("missing-project question (the test scripted no answer)");
    return *askFile_;
}

AnalysisErrorDialog& TestHost::AnalysisErrors() {
    if (analysisErrors_ == nullptr) NotProvided("analysis error dialog (the test gave no answer)");
    return *analysisErrors_;
}

SuperProjectOpener& TestHost::SuperProjects() {
    if (superProjects_ == nullptr) NotProvided("super project window");
    return *superProjects_;
}

GraphvizSetupPrompt& TestHost::GraphvizSetup() {
    if (graphvizSetup_ == nullptr) NotProvided("Graphviz setup prompt");
    return *graphvizSetup_;
}

TestHost& TestHost::Instance() {
    if (instance == nullptr) throw VBError(51, "TestHost.Instance", "Internal error: the tests' main made no test host");
    return *instance;
}

}  // namespace codrovan
