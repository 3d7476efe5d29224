#pragma once

namespace zumetra::qt {

// Whether the ruler runs native on Wayland, as a layer-shell overlay: on a Wayland session
// whose compositor offers layer shell, or wherever ZUMETRA_LAYER_SHELL=on asks for it;
// ZUMETRA_LAYER_SHELL=off keeps it on XWayland. Decided once, before the QApplication: where
// it holds, Qt is set for its Wayland platform.
bool ChooseLayerShell();

// What ChooseLayerShell decided.
bool OnLayerShell();

}  // namespace zumetra::qt
