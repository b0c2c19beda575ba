// CSkinPicture: constructed empty and destroyed with its panel; nothing draws into it.
#include "SkinPicture.h"

CSkinPicture::CSkinPicture() {}

CSkinPicture::~CSkinPicture() {}
