#include "platform/StandardErrorPrompts.h"

#include <cstdio>

#include "platform/Utf.h"

namespace codrovan {

MsgBoxResult StandardErrorPrompts::MessageBox(const MessageBoxRequest& request) {
    std::u16string text = request.text;
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 1))
        text.replace(at, 2, u"\n");
    const std::u16string& title = request.title.empty() ? programTitle_ : request.title;
    std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(text).c_str());
    return DefaultAnswer(request.buttons, request.defaultButton);
}

}  // namespace codrovan
