// The camera library's factory behind ICameraCtrlFactory.
#include "CameraCtrlFactory.h"

#include "CameraFactory.h"

namespace
{
// Forwards creating and destroying camera controllers to the camera library's CreateCameraCtrl and
// DestroyCameraCtrl functions.
class CLibraryCameraFactory : public ICameraCtrlFactory
{
public:
    CCameraCtrl* Create(int nModel, BYTE byAddress, CWnd* pParent) override
    {
        return CreateCameraCtrl(nModel, byAddress, pParent);
    }
    void Destroy(CCameraCtrl** ppCtrl) override { DestroyCameraCtrl(ppCtrl); }
};
} // namespace

ICameraCtrlFactory* ICameraCtrlFactory::Default()
{
    // One function-local instance serves every caller and is built on first use.
    static CLibraryCameraFactory s_factory;
    return &s_factory;
}
