#pragma once
// The one entry through which every table is created and loaded. A load never raises: whatever goes wrong is one
// error line, "Load Config <name> Error = <text>", and the failed table stays in its field, so later calls for
// the same field do nothing (a failed table is never retried). It is an empty table that never loaded, whatever
// it had read before the failure: every lookup then answers "nothing", never from the first half of a file.
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace VorFramework {

class ConfigLoader {
public:
    template <class TTable>
    static void LoadDataConfig(std::shared_ptr<TTable>& table, std::initializer_list<std::string_view> dataPaths) {
        if (table) return;
        try {
            table = std::make_shared<TTable>();
            table->BeginLoadAppend();
            for (std::string_view path : dataPaths) table->LoadFromAssetPath(path);
            table->EndLoadAppend();
        } catch (const std::exception& e) {
            LogLoadError(table ? table->GetName() : std::string("?"), e.what());
            // A fresh table in place of the half-built one: no rows, no index, nothing an OnDataLoaded half did.
            table = std::make_shared<TTable>();
        }
    }

    static void LogLoadError(const std::string& name, std::string_view text) {
        dg::Debug::LogError("Load Config " + name + " Error = " + std::string(text));
    }
};

} // namespace VorFramework
