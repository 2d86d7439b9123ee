#pragma once
// The server's configuration document. Its event data and server time come with the online services; the
// shell reads the text of its "commonconfig" member.
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class ServerConfigManager : public SingletonMono<ServerConfigManager> {
public:
    static void Describe(dg::Fields& f);

    // Parses the document; text that is not a JSON object logs an error and keeps what was there.
    void InitData(std::string_view text);

    std::string commonconfig; // the "commonconfig" member as JSON text (a string member as its own text)
};

} // namespace KelProject
