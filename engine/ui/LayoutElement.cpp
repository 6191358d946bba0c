/*
 * Describes the layout element's seven fields to the type registry; the component does nothing
 * itself, and LayoutUtility reads the fields directly when it sizes a child or decides whether to
 * skip it.
 */
#include "engine/ui/LayoutElement.h"

namespace engine {

DD_REGISTER_COMPONENT(LayoutElement)

void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
