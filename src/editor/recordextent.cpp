// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recordextent.h"

#include "editor/drawobject.h"
#include "shapes/annotationshape.h"

// A kind without a shape touches nothing; a null clip means uncropped, otherwise the extent is cut
// to the clip.
QRegion recordExtent(const DrawObject& r, int handleRadius)
{
    const AnnotationShape* shape = AnnotationShape::of(r.kind);
    if (!shape)
        return {};
    const QRegion whole = shape->extent(r, handleRadius);
    return r.clip.isNull() ? whole : whole & r.clip;
}
