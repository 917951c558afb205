// Quillmere's KWin plugin: the filter and the D-Bus object over one guard.

#include "MotionGuard.h"
#include "ZoneFilter.h"
#include "ZoneService.h"

#include <main.h>
#include <memory>
#include <plugin.h>

namespace quillmere::kwin {

class QuillmerePlugin final : public KWin::Plugin {
public:
    QuillmerePlugin()
        : service_(std::make_unique<ZoneService>(guard_)),
          filter_(guard_, [service = service_.get()](std::uint32_t push, double x, double y,
                                                     unsigned modifiers) {
              service->pushed(push, x, y, modifiers);
          }) {}

private:
    // The filter goes first, then the object, then the zones.
    MotionGuard guard_;
    std::unique_ptr<ZoneService> service_;
    ZoneFilter filter_;
};

class QuillmerePluginFactory final : public KWin::PluginFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PluginFactory_iid FILE "metadata.json")
    Q_INTERFACES(KWin::PluginFactory)

public:
    std::unique_ptr<KWin::Plugin> create() const override {
        // Only KWin on Wayland routes the pointer through its filters.
        if (KWin::kwinApp()->operationMode() == KWin::Application::OperationModeX11) {
            return nullptr;
        }
        return std::make_unique<QuillmerePlugin>();
    }
};

} // namespace quillmere::kwin

#include "QuillmerePlugin.moc"
