/*
 * Sends a command over the link kept between calls; a successful send alone does not count as
 * acceptance.
 */
#include "tallyscope/window/AnalyzerLinks.h"

namespace codrovan {

bool LocalAnalyzerLink::Execute(std::u16string_view command) {
    LocalLink::Outcome outcome = LocalLink::Outcome::NoServer;
    return DDE::DDEExecute(link_, kTopic, command, false, u"", u"", &outcome, u"Tallyscope") &&
           outcome == LocalLink::Outcome::Accepted;
}

}  // namespace codrovan
