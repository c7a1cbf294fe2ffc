// The physics module in one include.
#pragma once

#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/contacts.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/terrain.h"
