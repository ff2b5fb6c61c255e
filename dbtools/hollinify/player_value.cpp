// The rating of a player for one position: the weighted sum of the 42 attributes, scaled by the
// player's rating for that position. Computed in single precision, step by step, so that the
// choice of young players (player_slots.cpp) ranks every player the same way on every build.

#include <algorithm>

#include "dbtools/common/records.h"
#include "dbtools/hollinify/repairs.h"

namespace {

// The weight columns: the Sweeper and the Defender share one.
constexpr int weight_columns = 6;
constexpr int column_of_position[rated_position_count] = {0, 1, 1, 2, 3, 4, 5};

// Weight of each attribute (rows, in attribute order) for each column: Goalkeeper, Sweeper and
// Defender, Defensive Midfielder, Midfielder, Attacking Midfielder, Forward.
constexpr float weights[attribute_count][weight_columns] = {
    {1.0f, 0.6f, 0.2f, 0.1f, 0.3f, 0.2f},        // Acceleration
    {1.0f, 0.3f, 0.2f, 0.1f, 0.1f, 0.2f},        // Aggression
    {4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // Agility
    {1.0f, 0.4f, 0.3f, 0.4f, 0.2f, 0.2f},        // Anticipation
    {0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},        // Balance
    {0.5f, 0.2f, 0.2f, 0.4f, 0.1f, 0.4f},        // Bravery
    {5.0f, 1.0f, 1.0f, 0.2f, 0.2f, -0.2f},       // Consistency
    {0.1f, 0.0f, 0.0f, 0.4f, 0.1f, 0.0f},        // Corners
    {0.1f, 0.1f, 0.2f, 0.5f, 0.3f, 0.0f},        // Crossing
    {0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.0f},        // Decision
    {-0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f},  // Dirtiness
    {0.0f, 3.0f, 0.2f, 1.5f, 1.0f, 2.5f},        // Dribbling
    {0.0f, 0.3f, 0.2f, 1.0f, 1.0f, 2.0f},        // Finishing
    {0.0f, 0.0f, 0.3f, 1.0f, 1.0f, 2.0f},        // Flair
    {0.3f, 0.2f, 1.0f, 1.5f, 0.5f, 0.0f},        // Free kicks
    {8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // Handling
    {0.1f, 2.0f, 0.2f, 0.2f, 0.5f, 3.0f},        // Heading
    {0.2f, 0.0f, 0.0f, 0.2f, 0.0f, 0.2f},        // Important matches
    {-0.2f, -0.2f, -0.2f, -0.2f, -0.2f, 0.0f},   // Injury proneness
    {0.7f, 4.0f, 0.2f, 0.6f, 1.0f, 3.0f},        // Jumping
    {0.1f, 0.1f, 0.0f, 0.1f, 0.0f, 0.0f},        // Leadership
    {0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},        // Left foot
    {0.4f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},        // Long Shots
    {1.0f, 5.0f, 0.3f, 1.8f, 1.5f, 0.0f},        // Marking
    {0.0f, 0.0f, 0.2f, 1.8f, 3.0f, 3.0f},        // Movement
    {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 2.0f},        // Natural fitness
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // One on ones
    {1.0f, 2.0f, 0.1f, 1.5f, 2.3f, 3.0f},        // Pace
    {0.2f, 0.5f, 2.3f, 2.4f, 1.8f, 0.5f},        // Passing
    {0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.3f},        // Penalties
    {1.0f, 3.0f, 3.6f, 1.0f, 0.2f, 0.0f},        // Positioning
    {4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // Reflexes
    {0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},        // Right foot
    {0.5f, 3.0f, 2.6f, 1.8f, 3.0f, 3.0f},        // Stamina
    {1.0f, 1.5f, 1.0f, 0.5f, 0.1f, 2.0f},        // Strength
    {1.0f, 2.1f, 2.7f, 1.0f, 0.1f, 0.0f},        // Tackling
    {0.3f, 1.0f, 4.2f, 3.0f, 1.8f, 0.0f},        // Teamwork
    {0.1f, 0.1f, 0.5f, 1.0f, 2.6f, 2.0f},        // Technique
    {0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},        // Throw ins
    {0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.0f},        // Versatility
    {0.5f, 0.1f, 0.0f, 0.1f, 0.1f, 1.5f},        // Vision
    {0.2f, 2.5f, 2.5f, 1.8f, 2.4f, 3.0f},        // Work Rate
};

// For the Sweeper, Defender, Midfielder and Forward an attribute of 20 or more counts as 25: the
// columns of those positions raise their top attributes.
constexpr bool column_raises[weight_columns] = {false, true, false, true, false, true};

// The value an attribute counts with in a column.
int counted(int value, bool raises) {
  return value >= 20 && raises ? 25 : value;
}

// One addition of the weighted sum: the product exact, the sum rounded to single precision.
float add_weighted(float sum, int value, float weight) {
  return static_cast<float>(static_cast<double>(sum) +
                            static_cast<double>(value) * static_cast<double>(weight));
}

// The scale from the position rating: (rating - 8) / 10, kept within 0.2 ... 1.0.
float position_factor(const uint8_t* player_record, int position) {
  const int rating = get_field(player_record, player_data::position_rating(position));
  const float factor = static_cast<float>(rating - 8) / 10.0f;
  return std::max(std::min(factor, 1.0f), 0.2f);
}

}  // namespace

float player_value(const uint8_t* player_record, int position) {
  if (position < 0 || position >= rated_position_count) return 1.0f;
  float values[rated_position_count];
  player_values(player_record, values);
  return values[position];
}

void player_values(const uint8_t* player_record, float values[rated_position_count]) {
  // The weighted attribute sum of each column: each product exact, the running sum rounded to
  // single precision after every addition, in attribute order.
  float sums[weight_columns] = {};
  for (int i = 0; i < attribute_count; ++i) {
    const int value = get_field(player_record, player_data::attribute(i));
    for (int column = 0; column < weight_columns; ++column)
      sums[column] =
          add_weighted(sums[column], counted(value, column_raises[column]), weights[i][column]);
  }
  for (int position = 0; position < rated_position_count; ++position)
    values[position] =
        position_factor(player_record, position) * sums[column_of_position[position]];
}
