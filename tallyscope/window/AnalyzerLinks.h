#pragma once
// The analyzer's command server as the viewer reaches it: the local-socket client of the commands
// between programs, application "codrovan", topic "mainwindow". True only for a command the
// analyzer accepted; without a server nothing is sent and nothing is shown.
#include "platform/DDE.h"
#include "tallyscope/window/MetricsWindowLogic.h"

namespace codrovan {

class LocalAnalyzerLink final : public AnalyzerLink {
  public:
    static constexpr std::u16string_view kTopic = u"codrovan|mainwindow";
    bool Execute(std::u16string_view command) override;

  private:
    DDELink link_;
};

}  // namespace codrovan
