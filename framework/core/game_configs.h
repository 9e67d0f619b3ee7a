#pragma once
// Content data holders: GameConfig, CameraConfig and FloatData (data assets, loaded with
// engine::Content::LoadData<T>), and the empty marker component LayerSet.
//
//   auto cam = content.LoadData<CameraConfig>("Configs/CameraConfig");  // {"kind":"data","type":"CameraConfig",...}
//
// Fields missing from a file keep the defaults below. Tavik::RegisterFrameworkCoreTypes
// registers them under their class names.
#include <string>

#include "platform/core/component.h"

struct GameConfig {
  std::string LevelListPath;
  float PatrolRotateSpeed = 0;
  float IdleRotateSpeed = 0;
  float ResetRotateSpeed = 0;
  float IdleRotateDelayDuration = 0;
  float BrainStormDuration = 0;
  template <class V>
  void Describe(V& v) {
    v("LevelListPath", LevelListPath);
    v("PatrolRotateSpeed", PatrolRotateSpeed);
    v("IdleRotateSpeed", IdleRotateSpeed);
    v("ResetRotateSpeed", ResetRotateSpeed);
    v("IdleRotateDelayDuration", IdleRotateDelayDuration);
    v("BrainStormDuration", BrainStormDuration);
  }
};

struct CameraConfig {
  float fieldOfView = 33;
  float skyBackGrounScale = 31;
  float xRange = 10;
  template <class V>
  void Describe(V& v) {
    v("fieldOfView", fieldOfView);
    v("skyBackGrounScale", skyBackGrounScale);
    v("xRange", xRange);
  }
};

struct FloatData {
  float Value = 0;
  template <class V>
  void Describe(V& v) {
    v("Value", Value);
  }
};

class LayerSet : public engine::Component {};
