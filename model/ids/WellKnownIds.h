#pragma once

#include "ontology/OWLIRI.h"

namespace dozuv {

/// The `iriId` of owl:Thing.
inline const IriId thing = OWLRDFVocabulary::OWLThing.IRI().id();
/// The `iriId` of owl:Nothing.
inline const IriId nothing = OWLRDFVocabulary::OWLNothing.IRI().id();

} // namespace dozuv
